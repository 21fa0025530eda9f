#include "ui/SettingsFileActions.h"

#include "settings/SettingsFile.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace {

constexpr char kFolderKey[] = "files/lastFolder";
constexpr char kFileFilter[]
    = QT_TRANSLATE_NOOP("SettingsFileActions", "iGate settings (*.json);;All files (*)");

// The one local .json file a drag carries, or an empty text.
QString droppedSettingsFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile()
        || !url.toLocalFile().endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        return {};
    return url.toLocalFile();
}

} // namespace

SettingsFileActions::SettingsFileActions(QWidget &window, SettingsFields &fields)
    : QObject(&window)
    , window_(window)
    , fields_(fields)
    , save_(new QAction(tr("Save Settings to File..."), &window))
    , load_(new QAction(tr("Load Settings from File..."), &window))
{
    save_->setObjectName(QStringLiteral("actionSaveSettings"));
    save_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    load_->setObjectName(QStringLiteral("actionLoadSettings"));
    load_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    for (QAction *action : {save_, load_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        window.addAction(action);
    }
    connect(save_, &QAction::triggered, this, &SettingsFileActions::chooseAndSave);
    connect(load_, &QAction::triggered, this, &SettingsFileActions::chooseAndLoad);
    window.setContextMenuPolicy(Qt::ActionsContextMenu);

    // The edit boxes would take a dropped file as text; a settings file is
    // meant for the whole window wherever it lands.
    window.setAcceptDrops(true);
    watchDrops(&window);
    for (QLineEdit *edit : window.findChildren<QLineEdit *>())
        watchDrops(edit);
}

void SettingsFileActions::watchDrops(QObject *object)
{
    object->installEventFilter(this);
}

void SettingsFileActions::setFileChooser(FileChooser chooser)
{
    chooser_ = std::move(chooser);
}

QString LastFileFolder()
{
    const QString folder = QSettings().value(QLatin1String(kFolderKey)).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void RememberFileFolder(const QString &path)
{
    QSettings().setValue(QLatin1String(kFolderKey), QFileInfo(path).absolutePath());
}

QString SettingsFileActions::lastFolder() const
{
    return LastFileFolder();
}

void SettingsFileActions::rememberFolder(const QString &path)
{
    RememberFileFolder(path);
}

QString SettingsFileActions::chooseFile(Purpose purpose) const
{
    if (chooser_)
        return chooser_(purpose, lastFolder());
    if (purpose == Purpose::Save) {
        const QString suggested
            = QDir(lastFolder()).filePath(QStringLiteral("igate-settings.json"));
        return QFileDialog::getSaveFileName(&window_, tr("Save Settings"), suggested,
                                            tr(kFileFilter));
    }
    return QFileDialog::getOpenFileName(&window_, tr("Load Settings"), lastFolder(),
                                        tr(kFileFilter));
}

void SettingsFileActions::chooseAndSave()
{
    try {
        const QString path = chooseFile(Purpose::Save);
        if (!path.isEmpty())
            saveTo(path);
    } catch (...) {
        // Nothing may leave an event handler; the fields are untouched.
    }
}

void SettingsFileActions::chooseAndLoad()
{
    try {
        const QString path = chooseFile(Purpose::Load);
        if (!path.isEmpty())
            loadFrom(path);
    } catch (...) {
    }
}

bool SettingsFileActions::saveTo(const QString &path)
{
    QString error;
    if (!igate::SaveSettingsFile(path, fields_.configTexts(), &error)) {
        fields_.showMessage(error);
        return false;
    }
    rememberFolder(path);
    return true;
}

bool SettingsFileActions::loadFrom(const QString &path)
{
    if (!load_->isEnabled())
        return false;
    const igate::SettingsParse parsed = igate::LoadSettingsFile(path, igate::MissingKeys::Refuse);
    if (!parsed.values) {
        fields_.showMessage(parsed.error);
        return false;
    }
    igate::ConfigTexts texts = fields_.configTexts();
    for (std::size_t field = 0; field < igate::kFieldCount; ++field) {
        if (const auto &value = (*parsed.values)[field])
            texts[field] = *value;
    }
    fields_.setConfigTexts(texts);
    rememberFolder(path);
    return true;
}

bool SettingsFileActions::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!load_->isEnabled() || droppedSettingsFile(drag->mimeData()).isEmpty())
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = droppedSettingsFile(drop->mimeData());
        if (path.isEmpty())
            break;
        drop->acceptProposedAction();
        try {
            loadFrom(path);
        } catch (...) {
        }
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
