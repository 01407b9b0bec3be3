#pragma once
// One Controller command's stay in the exchange dialog: the dialog opens
// when the command starts, and on every way out it is closed and the port
// with it. While the scope lives, `running` is true.

#include <functional>

#include "link/link.h"

namespace zenod {

class ExchangeScope {
public:
    ExchangeScope(Link& link, const std::function<void()>& openDialog, std::function<void()> closeDialog,
                  bool& running)
        : link_(link), closeDialog_(std::move(closeDialog)), running_(running)
    {
        running_ = true;
        if (openDialog)
            openDialog();
    }
    ~ExchangeScope()
    {
        if (closeDialog_)
            closeDialog_();
        link_.closeLink();
        running_ = false;
    }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

private:
    Link& link_;
    std::function<void()> closeDialog_;
    bool& running_;
};

}  // namespace zenod
