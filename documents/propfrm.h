#pragma once

#include "richitemproperties.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmProp; }
class QButtonGroup;
class QTextCursor;

// The properties of the item at the caret of a document: the name and tag
// of a table, a picture or a horizontal line, a picture's vertical alignment
// (and the picture itself, "Change..."), a line's width and colour, and the
// tag of a run of text. One dialog serves every editor window: the program
// makes it at start-up, and each call fills it anew.
class TfrmProp : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmProp(QWidget *parent = nullptr);
    ~TfrmProp() override;

    Ui::TfrmProp *ui() const { return m_ui.get(); }

    // The one dialog; made here on first use where the program has not made it yet.
    static TfrmProp &Shared();
    static void CreateShared();
    static void DestroyShared();

    // Fills the dialog for the item at the caret, runs it and applies what
    // the user set; answers whether anything was applied (not on Cancel).
    bool Edit(QTextCursor &cursor);

    // The values the dialog shows, as they would be applied.
    TRichItem Item() const;
    void Fill(const TRichItem &item);

private:
    void btnChangePictureClick();
    void ShowPicture(const QImage &image);

    std::unique_ptr<Ui::TfrmProp> m_ui;
    QButtonGroup *m_breakColors = nullptr;
    TRichItem m_item;
};
