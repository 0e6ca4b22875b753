#pragma once

#include "sampledata.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QSize>
#include <functional>
#include <memory>
#include <stdexcept>

class QWidget;
class TConnection;
class TSamplePractice;
class TSilentDialogs;
class TStartup;

// A picture that could not be taken as the guide describes it; the text names the picture.
class EGuidePictureFailed : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Takes the user guide's pictures from the program's real windows: starts
// the program offscreen on a made-up sample practice, brings each window
// into the state the guide's list of pictures describes, and saves it as a
// PNG. Nothing modal is ever run: dialogs are shown and grabbed, and the
// dialog seam answers any question without showing it (and the picture
// taken after a question is refused).
class TGuideScreenshots
{
public:
    TGuideScreenshots(const QString &blankDatabase, const QString &outputFolder);
    ~TGuideScreenshots();

    // Takes every picture, in the order of PictureNames. Throws
    // EGuidePictureFailed naming the first picture that failed.
    void Run();

    // The file names of the pictures, in the order they are taken.
    static QStringList PictureNames();
    // What the window showed when its picture was taken: its title and the
    // texts of its visible controls (labels, fields, buttons, list cells).
    QStringList TextsSeen(const QString &picture) const { return m_textsSeen.value(picture); }

private:
    struct TPicture
    {
        QString name;
        void (TGuideScreenshots::*take)();
    };
    static const QList<TPicture> &Pictures();
    void Start();
    void Stop();
    // The program's connection to the sample data file.
    TConnection &Conn() const;

    // Shows the window (at `size` when one is given), waits until it is drawn
    // and its lists are filled, and saves it under the picture's name.
    void Take(QWidget &window, const QString &name, QSize size = {});
    // Lets events run until `reached` answers true; throws naming `state` when it does not in time.
    static void WaitFor(const std::function<bool()> &reached, const QString &state);

    // One function per picture, in the files guide_*.cpp.
    void MainWindow();
    void Login();
    void About();
    void ClientDetails();
    void AdvancedSearch();
    void MedicalDetails();
    void SessionEditor();
    void ClientNotes();
    void ClientDocuments();
    void DocumentEditor();
    void ExternalFile();
    void OutputOptions();
    void PrintPreview();
    void GeneralDocuments();
    void OrganiserToday();
    void OrganiserCalendar();
    void AppointmentEditor();
    void OrganiserToDo();
    void OrganiserContacts();
    void OptionsGeneral();
    void OptionsClient();
    void OptionsSecurity();
    void OptionsBackup();
    void RecoveredWork();

    QString m_blankDatabase;
    QString m_outputFolder;
    QDate m_today;
    std::unique_ptr<TSilentDialogs> m_dialogs;
    std::unique_ptr<TSamplePractice> m_practice;
    std::unique_ptr<TStartup> m_startup;
    TSampleIds m_ids;
    QMap<QString, QStringList> m_textsSeen;
};
