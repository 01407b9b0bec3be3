#pragma once
// The messages of a Controller command in the configurator: held while its
// exchange dialog is open and shown, in their order, once it has closed, so
// that no message box sits over the dialog with a second "Отмена" beside
// the dialog's own and nothing is shown over a half-closed window. The
// commands ask their questions before the dialog opens; a question that
// comes while it is open first closes the dialog (and with it the port).

#include <functional>
#include <vector>

#include "model/prompter.h"

namespace zenod {

class ExchangePrompter : public Prompter {
public:
    // `closeDialog` removes the exchange dialog (for a question that cannot wait).
    ExchangePrompter(Prompter& inner, std::function<void()> closeDialog);

    // The dialog opened: messages wait from now on.
    void hold();
    // The dialog closed: the messages that waited are shown.
    void release();
    bool holding() const { return holding_; }

    Answer show(const Message& message) override;

private:
    Prompter& inner_;
    std::function<void()> closeDialog_;
    std::vector<Message> held_;
    bool holding_ = false;
};

}  // namespace zenod
