#pragma once

#include "form/Platform.h"

class QWidget;

namespace vandrel::ui {

// A modal QMessageBox with the request's title, text, icon, buttons and
// default button; the user's answer.
Answer showMessageBox(QWidget* parent, const MessageRequest& request);

} // namespace vandrel::ui
