#include "ui/Accessibility.h"

#include "ui/LinkLabel.h"
#include "ui/UpDown.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace {

constexpr char kArrowsProperty[] = "igateValueArrows";

class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(LinkLabel *link)
        : QAccessibleWidget(link, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<LinkLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            static_cast<LinkLabel *>(widget())->activate();
        else
            QAccessibleWidget::doAction(action);
    }
};

class ValueBoxAccessible
    : public QAccessibleWidget
    , public QAccessibleValueInterface
{
public:
    ValueBoxAccessible(QLineEdit *box, UpDown *arrows)
        : QAccessibleWidget(box, QAccessible::SpinBox)
        , arrows_(arrows)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true; // changed by the arrows and the Up and Down keys only
        return s;
    }

    QVariant currentValue() const override
    {
        bool ok = false;
        const int value = box()->text().trimmed().toInt(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    // The box is read-only: only a step or a read changes it.
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return arrows_ ? arrows_->maximum() : QVariant(); }
    QVariant minimumValue() const override { return arrows_ ? arrows_->minimum() : QVariant(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    QLineEdit *box() const { return static_cast<QLineEdit *>(widget()); }

    QPointer<UpDown> arrows_;
};

QAccessibleInterface *WindowAccessibleFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("LinkLabel"))
        return new LinkAccessible(static_cast<LinkLabel *>(object));
    if (auto *box = qobject_cast<QLineEdit *>(object)) {
        if (auto *arrows
            = qobject_cast<UpDown *>(box->property(kArrowsProperty).value<QObject *>()))
            return new ValueBoxAccessible(box, arrows);
    }
    return nullptr;
}

void InstallFactoryOnce()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(WindowAccessibleFactory);
        installed = true;
    }
}

} // namespace

void InstallLinkAccessibility()
{
    InstallFactoryOnce();
}

void ExposeAsValueBox(QLineEdit &box, UpDown &arrows, const QString &name)
{
    InstallFactoryOnce();
    box.setProperty(kArrowsProperty, QVariant::fromValue<QObject *>(&arrows));
    arrows.upButton()->setAccessibleName(
        QCoreApplication::translate("Window", "Increase %1").arg(name));
    arrows.downButton()->setAccessibleName(
        QCoreApplication::translate("Window", "Decrease %1").arg(name));
    QObject::connect(&box, &QLineEdit::textChanged, &box, [&box] {
        if (!QAccessible::isActive())
            return;
        bool ok = false;
        const int value = box.text().trimmed().toInt(&ok);
        QAccessibleValueChangeEvent event(&box, ok ? QVariant(value) : QVariant());
        QAccessible::updateAccessibility(&event);
    });
}
