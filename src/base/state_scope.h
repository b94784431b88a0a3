// The owner of one layer's state for one run.
//
// Each layer keeps what lasts across calls in one struct of its own. Whoever runs (the
// program's run, a tool's main, a test's fixture) makes a StateScope of it: the scope holds a
// freshly made State and makes it the layer's current one until the scope ends, when the one
// before it is current again. So every run starts from the start-up values and nothing needs
// resetting. Code that runs outside every scope (a command-line mode, a test that needs nothing
// fresh) shares one State made when first used and never destroyed, so that objects ending at
// process exit can still reach it.
#pragma once

namespace kit {

template <class State>
class StateScope {
public:
    StateScope() : previous_(current_) { current_ = &state_; }
    ~StateScope() {
        // Scopes end in the order opposite to their making; one that ends while a later one is
        // still current (a run whose thread a failed test left behind) leaves that one current.
        if (current_ == &state_) current_ = previous_;
    }
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

    State& state() { return state_; }

    static State& current() {
        if (current_) return *current_;
        static State* const outside = new State;
        return *outside;
    }

private:
    State state_;
    State* previous_;
    static inline State* current_ = nullptr;
};

}  // namespace kit
