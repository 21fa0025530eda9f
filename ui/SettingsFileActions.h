#pragma once

#include "protocol/ConfigRecord.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;

// Saving the eight fields to a settings file and loading one back: Ctrl+S and
// Ctrl+O on the window, the same two actions in the window's context menu, and
// a .json file dropped on the window. A load only fills the fields; nothing
// reaches the device until the user writes. A file that is refused is
// explained in a message box and changes no field. While the load action is
// disabled (an exchange runs), no file reaches the fields.

// What the actions need of the window: its eight settings and a message box.
class SettingsFields
{
public:
    virtual ~SettingsFields() = default;
    virtual igate::ConfigTexts configTexts() const = 0;
    virtual void setConfigTexts(const igate::ConfigTexts &texts) = 0;
    // Shows a message box and returns at once.
    virtual void showMessage(const QString &text) = 0;
};

// The folder file dialogs open in: that of the last file saved or loaded (a
// settings file, a monitor log), or the documents folder.
QString LastFileFolder();
void RememberFileFolder(const QString &path);

class SettingsFileActions : public QObject
{
    Q_OBJECT

public:
    enum class Purpose { Save, Load };
    // Asks the user for a file, starting in folder; an empty result is a cancel.
    using FileChooser = std::function<QString(Purpose purpose, const QString &folder)>;

    SettingsFileActions(QWidget &window, SettingsFields &fields);

    QAction *saveAction() const { return save_; }
    QAction *loadAction() const { return load_; }

    // Replaces the file dialogs (for tests); an empty function restores them.
    void setFileChooser(FileChooser chooser);

    bool saveTo(const QString &path);
    bool loadFrom(const QString &path);

    // The folder the next dialog opens in: that of the last file saved or loaded.
    QString lastFolder() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseAndSave();
    void chooseAndLoad();
    QString chooseFile(Purpose purpose) const;
    void rememberFolder(const QString &path);
    void watchDrops(QObject *object);

    QWidget &window_;
    SettingsFields &fields_;
    QAction *save_ = nullptr;
    QAction *load_ = nullptr;
    FileChooser chooser_;
};
