#pragma once
// The exit action of scorer mode lives in a destructor, so that it runs at
// normal process exit, after the exit-time guard's.

class QuorlaxScorerGuard {
public:
    ~QuorlaxScorerGuard();
};
