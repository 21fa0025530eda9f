#include "ui/LoginTestAction.h"

#include "aprsis/LoginTest.h"
#include "i18n/Translate.h"
#include "igate/Version.h"
#include "ui/LoginTestDialog.h"

#include <QAction>
#include <QWidget>

LoginTestAction::LoginTestAction(QWidget &window, const SettingsFields &fields)
    : QObject(&window)
    , window_(window)
    , fields_(fields)
    , action_(new QAction(tr("Test APRS-IS login…"), &window))
    , seconds_(igate::aprsis::kDefaultCountSeconds)
{
    action_->setObjectName(QStringLiteral("actionTestAprsIsLogin"));
    // Ctrl+T: no box takes it, and the window's other keys are Ctrl+R, U, S and O.
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    action_->setShortcutContext(Qt::WindowShortcut);
    action_->setShortcutVisibleInContextMenu(true);
    auto *separator = new QAction(&window);
    separator->setSeparator(true);
    window.addAction(separator);
    window.addAction(action_);
    connect(action_, &QAction::triggered, this, &LoginTestAction::run);
}

void LoginTestAction::run()
{
    try {
        if (dialog_ && dialog_->isRunning()) {
            dialog_->raise();
            dialog_->activateWindow();
            return;
        }
        if (!dialog_)
            dialog_ = new LoginTestDialog(&window_);
        const igate::aprsis::PreparedTest prepared = igate::aprsis::PrepareLoginTest(
            fields_.configTexts(), seconds_, "igate-config", IGATE_VERSION);
        if (prepared.plan)
            dialog_->start(*prepared.plan);
        else
            dialog_->showRefusal(igate::Translate(prepared.refusal));
        dialog_->show();
        dialog_->raise();
        dialog_->activateWindow();
    } catch (...) {
        // Nothing may leave an event handler; the boxes are untouched.
    }
}
