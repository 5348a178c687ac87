#pragma once
// Tear-down of a window whose child widgets show or call into its members.
//
// C++ destroys a window's members (data modules, datasets, engines) before QWidget's
// destructor frees the child widgets, and a child on its way out still works: a view being
// hidden asks its model for the row count, a selection or an MDI area emits a last signal into
// the window's handlers. Both would reach objects already gone (a freed dataset, a window that
// is no longer of its own class). A window in that situation calls `desmontarFilhos(*this)`
// first in its destructor, while everything it owns is still whole.
#include <QWidget>

namespace voral::shell::ui {

// Cuts every connection from the window's descendants to the window itself, then frees its
// child widgets and then its other children (models, helpers); its layout is left to QWidget.
void desmontarFilhos(QWidget& janela);

} // namespace voral::shell::ui
