#pragma once
// User messages as modal message boxes.

#include <QPointer>
#include <QWidget>

#include "model/prompter.h"

namespace zenod {

class QtPrompter : public Prompter {
public:
    void setParent(QWidget* parent) { parent_ = parent; }
    Answer show(const Message& message) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace zenod
