// The windows the location operations share: the message window opened only when it is not up
// already, and the reset of a ReadOnly attribute offered while a location file is opened.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs.h"
#include "ui/file_error_handler.h"
#include "widgets/window.h"

namespace schedule {

// Opens a dialog unless the message window is up already; closes it again only if it opened it.
class MessageWindowUnlessShown {
public:
    explicit MessageWindowUnlessShown(std::string_view title) : opened_(!ui::dialogOnScreen(ui::Dialog::Message)) {
        if (opened_) ui::openDialog(ui::Dialog::Message, title);
    }
    ~MessageWindowUnlessShown() { close(); }
    void close() {
        if (opened_ && ui::dialogOnScreen(ui::Dialog::Message))
            kit::windows().eraseDownTo(ui::dialogWindow(ui::Dialog::Message));
        opened_ = false;
    }
    MessageWindowUnlessShown(const MessageWindowUnlessShown&) = delete;
    MessageWindowUnlessShown& operator=(const MessageWindowUnlessShown&) = delete;

private:
    bool opened_;
};

inline void closeMessageWindow() {
    if (ui::dialogOnScreen(ui::Dialog::Message)) kit::windows().eraseDownTo(ui::dialogWindow(ui::Dialog::Message));
}

// While a location file is opened for writing, a ReadOnly attribute can be reset from the
// error window.
class ResetAttributeOf {
public:
    explicit ResetAttributeOf(const std::string& path)
        : scope_([paths = std::vector<std::string>{path}] { ui::resetAttributes(paths); }) {}

private:
    ui::ResetAttributeHookScope scope_;
};

}  // namespace schedule
