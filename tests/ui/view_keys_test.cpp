// The key loop the views share: which keys leave, which the program's actions take, and that a
// view sees only its own keys.
#include <vector>

#include "support/idle_program_actions.h"
#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "ui/state.h"
#include "ui/view_keys.h"
#include "ui_fixture.h"

namespace {

namespace key = kit::key;

// Reads the typed keys, writes down the view's own ones; Alt-Q is one that leaves the view.
class RecordingView : public ui::ViewKeys {
public:
    std::vector<kit::KeyWord> own;
    int shellsRedrawn = 0;

    kit::KeyWord waitKey() override { return kit::keyboard().readKey(); }
    bool ownKey(kit::KeyWord k) override {
        own.push_back(k);
        return k != key::Alt('Q');
    }
    void afterCommandShell() override { ++shellsRedrawn; }
};

class ViewKeysTest : public uitest::UiFixture {
protected:
    RecordingView view;
    test_support::IdleProgramActions actions;

    void run(std::initializer_list<kit::KeyWord> keys) {
        type(keys);
        ui::runViewKeys(view, actions);
    }
};

TEST_F(ViewKeysTest, EachLeavingKeyEndsTheLoopAndOnlyAltXAsksForTheExit) {
    struct Case {
        kit::KeyWord key;
        bool exitRequest;
    } cases[] = {{key::Esc, false}, {key::Tab, false}, {key::F(10), false}, {key::Alt('X'), true}, {key::Alt('Q'), false}};
    for (const Case& c : cases) {
        ui::session().exitRequest = false;
        view.own.clear();
        run({kit::charKey('a'), c.key, kit::charKey('b')});
        EXPECT_EQ(ui::session().exitRequest, c.exitRequest) << std::hex << c.key;
        // Nothing after the leaving key is read, and only the view's own keys reached it.
        EXPECT_EQ(backend.pendingKeys(), 1u) << std::hex << c.key;
        const std::vector<kit::KeyWord> expected = c.key == key::Alt('Q')
                                                       ? std::vector<kit::KeyWord>{kit::charKey('a'), key::Alt('Q')}
                                                       : std::vector<kit::KeyWord>{kit::charKey('a')};
        EXPECT_EQ(view.own, expected) << std::hex << c.key;
        kit::keyboard().readKey();  // the key left over
    }
    ui::session().exitRequest = false;
}

TEST_F(ViewKeysTest, TheSharedKeysGoToTheProgramAndTheMacrosNotToTheView) {
    run({key::F(9), key::AltF(10), key::CtrlEnter, key::Esc});
    EXPECT_EQ(actions.commandShells, 1);
    EXPECT_EQ(view.shellsRedrawn, 1);
    EXPECT_EQ(actions.titleWindows, 1);
    EXPECT_TRUE(kit::macros().recording());
    EXPECT_TRUE(view.own.empty());
    kit::macros().stopRecording();
}

}  // namespace
