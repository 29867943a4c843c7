// A solution for "guess the number": binary search over [1, n].
#include <iostream>
#include <string>

int main() {
    long long lo = 1, hi;
    std::cin >> hi;
    while (true) {
        long long mid = lo + (hi - lo) / 2;
        std::cout << "? " << mid << std::endl;
        std::string reply;
        if (!(std::cin >> reply) || reply == "=") return 0;
        if (reply == "<")
            hi = mid - 1;
        else
            lo = mid + 1;
    }
}
