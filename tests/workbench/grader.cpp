// A checker whose answer file names the verdict to give: "points" or "partial".
#include <string>

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    std::string kind = ans.readWord();
    ouf.readLong();
    if (kind == "points") quitp(2.5, "half of it");
    quitf(ResultPartially + 5, "five of them");
}
