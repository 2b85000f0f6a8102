#pragma once

#include "app/context.h"
#include "reports/engine/outcome.h"

namespace zelmina {

// While it lives, what anything tells through the context's dialogs (messages and listings) goes into `outcome`, the
// one channel of the command, which the window shows and a batch collects. Questions, pickers, passing notices and
// progress still reach the user at once.
//
//     OutcomeChannel channel(context, outcome);
//     Calculation calculation = calculateform();  // its messages are in `outcome`
class OutcomeChannel {
public:
    OutcomeChannel(Context& context, Outcome& outcome);
    ~OutcomeChannel();
    OutcomeChannel(const OutcomeChannel&) = delete;
    OutcomeChannel& operator=(const OutcomeChannel&) = delete;

private:
    Context& context_;
    Dialogs* user_;
    std::unique_ptr<Dialogs> diverting_;
};

}  // namespace zelmina
