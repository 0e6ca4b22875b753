#pragma once

#include "rtfcodepage.h"
#include "rtfcontrolwords.h"
#include "rtfformatwords.h"
#include "rtflisttable.h"
#include "rtfreaderstate.h"

#include <QString>
#include <QTextCharFormat>

// Reads the tables at the head of an RTF file that the text refers to: the
// fonts (with their code pages), the colours, the styles and the lists with
// their overrides. The interpreter hands it the groups, words and text of
// those destinations.
class TRtfHeaderReader
{
public:
    TRtfHeaderReader();

    const TRtfDocumentTables &tables() const { return m_tables; }
    const TRtfListTable &lists() const { return m_lists; }
    // The character format of text after \plain.
    const QTextCharFormat &plainFormat() const { return m_plain; }

    void setDefaultFont(int font);
    void setCodePage(int codePage) { m_tables.codePage = codePage; }

    static bool isHeaderDestination(TRtfDestination destination);

    // A word that opens one of the tables; true when it did.
    bool open(TRtfState &state, TRtfWord word);
    // A group starting inside a table: each group of the style sheet is a style.
    void groupStarted(TRtfState &child);
    // A word inside one of the tables; true when it was used up. The
    // formatting words of a style are left to the caller.
    bool word(TRtfState &state, TRtfWord word, TRtfParameter parameter);
    // Text inside one of the tables.
    void text(const TRtfState &state, const QString &text);
    // The end of a group inside one of the tables.
    void groupEnded(const TRtfState &ended);
    // The code page of text read inside the tables; 0 for the state's own.
    int codePage(const TRtfState &state) const;

private:
    void enter(TRtfState &state, TRtfDestination destination);
    void commitFont();
    void commitColor();
    void commitStyle(const TRtfState &ended);

    TRtfDocumentTables m_tables;
    TRtfListTable m_lists;
    QTextCharFormat m_plain;

    QString m_text;
    int m_fontIndex = -1;
    TRtfFont m_font;
    int m_red = -1;
    int m_green = -1;
    int m_blue = -1;
    int m_styleIndex = -1;
    int m_styleBasedOn = -1;
    TRtfListLevel m_level;
    TRtfListOverride m_override;
    int m_overrideLs = 0;
    int m_overrideLevel = -1;    // the \lfolevel being read
    bool m_overrideRestart = false;
    int m_overrideStart = 1;
    void commitOverrideLevel();
};
