// A manager for two user processes: each is sent the test's number and must
// answer it times its index plus one.

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerInteraction(argc, argv);
    int n = inf.readInt();
    if (userCount() != 2) quitf(ResultFail, "expected 2 user processes, found %d", userCount());
    for (int user = 0; user < 2; ++user) {
        std::fprintf(toUser(user), "%d\n", n);
        std::fflush(toUser(user));
    }
    for (int user = 0; user < 2; ++user) {
        int answer = fromUser(user).readInt();
        if (answer != n * (user + 1)) quitf(ResultWrongAnswer, "user %d answered %d", user, answer);
    }
    quitf(ResultOk, "both users answered");
}
