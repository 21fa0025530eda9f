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
constexpr char kHiddenProperty[] = "igateHiddenFromAssistiveTech";

// A widget that only repeats, for the eyes, what its parent already tells.
class HiddenAccessible : public QAccessibleWidget
{
public:
    explicit HiddenAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Graphic)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    QString text(QAccessible::Text) const override { return QString(); }
};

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
    if (object->isWidgetType() && object->property(kHiddenProperty).toBool()
        && key == QLatin1String(object->metaObject()->className()))
        return new HiddenAccessible(static_cast<QWidget *>(object));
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

QAccessible::UpdateHandler previousHandler = nullptr;
void MaskingHandler(QAccessibleEvent *event);

// Hands an event on: to the handler that was there before, or else to the
// platform's bridge (which Qt calls only while no handler is installed).
void PassOn(QAccessibleEvent *event)
{
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(MaskingHandler);
}

bool IsMasked(QObject *object)
{
    const auto *box = qobject_cast<QLineEdit *>(object);
    return box && box->echoMode() != QLineEdit::Normal;
}

QString Masked(const QString &text)
{
    return QString(text.size(), QChar(0x2022));
}

void MaskingHandler(QAccessibleEvent *event)
{
    QObject *object = event->object();
    if (!object || !IsMasked(object)) {
        PassOn(event);
        return;
    }
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        QAccessibleTextInsertEvent masked(object, inserted->changePosition(),
                                          Masked(inserted->textInserted()));
        masked.setCursorPosition(inserted->cursorPosition());
        PassOn(&masked);
        break;
    }
    case QAccessible::TextRemoved: {
        auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        QAccessibleTextRemoveEvent masked(object, removed->changePosition(),
                                          Masked(removed->textRemoved()));
        masked.setCursorPosition(removed->cursorPosition());
        PassOn(&masked);
        break;
    }
    case QAccessible::TextUpdated: {
        auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        QAccessibleTextUpdateEvent masked(object, updated->changePosition(),
                                          Masked(updated->textRemoved()),
                                          Masked(updated->textInserted()));
        masked.setCursorPosition(updated->cursorPosition());
        PassOn(&masked);
        break;
    }
    default:
        PassOn(event);
    }
}

// Qt makes and keeps an object's interface at its first event (as early as
// its construction); the next query makes it again through the factory.
void DropCachedInterface(QObject &object)
{
    if (QAccessibleInterface *cached = QAccessible::queryAccessibleInterface(&object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
}

} // namespace

void HideFromAssistiveTech(QWidget &widget)
{
    InstallFactoryOnce();
    widget.setProperty(kHiddenProperty, true);
    DropCachedInterface(widget);
}

void ExposeAsLink(LinkLabel &link)
{
    InstallFactoryOnce();
    DropCachedInterface(link);
}

void ExposeAsValueBox(QLineEdit &box, UpDown &arrows, const QString &name)
{
    InstallFactoryOnce();
    box.setProperty(kArrowsProperty, QVariant::fromValue<QObject *>(&arrows));
    DropCachedInterface(box);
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

void GuardMaskedBoxes()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    previousHandler = QAccessible::installUpdateHandler(MaskingHandler);
}
