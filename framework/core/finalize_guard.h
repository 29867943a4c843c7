#pragma once
// The record of the exit-time guard. Its exit action (the destructor) needs
// the validator and option rooms, so it is defined above them.

class QuorlaxFinalizeGuard {
public:
    /// Verdict deliveries that started while the guard was armed.
    int quitCount = 0;
    /// Successful readEof calls on inf while the guard was armed.
    int readEofCount = 0;
    // Defined with the process-wide objects.
    static bool alive;
    static bool registered;

    ~QuorlaxFinalizeGuard();
    /// What the destructor does.
    void __quorlax_exitAction();
    /// The unused-options step of the exit action.
    void autoEnsureNoUnusedOpts();
};

/// Disarms the guard: at exit it makes none of its checks.
inline void disableFinalizeGuard() { QuorlaxFinalizeGuard::alive = false; }
