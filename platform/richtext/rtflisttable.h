#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QTextListFormat>

// One level of an RTF list definition (\listlevel). A start number other
// than 1 is kept on the list's format, but lists of Qt 6.4 count from 1.
struct TRtfListLevel {
    int numberFormat = 0; // \levelnfc: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter, 23 bullet, 255 none
    QString levelText;    // \leveltext as read: a length character, then text with level placeholders \'00..\'08
    int start = 1;        // \levelstartat
    QString font;         // the family of the level's \f: the font of its bullet
};

// What a \listoverride changes of its list: the levels whose numbering starts
// again (\lfolevel with \listoverridestartat), with their start numbers.
struct TRtfListOverride {
    int listId = 0;
    QHash<int, int> restarts; // level -> start number
};

// The old paragraph numbering of \pn groups.
struct TRtfOldNumbering {
    bool active = false;
    bool bullet = false;
    int numberFormat = 0; // as \levelnfc
    int level = 0;        // 0-based
    QString before;       // \pntxtb
    QString after;        // \pntxta
};

// The lists of a file: \listtable definitions by \listid and the
// \listoverridetable that maps each \ls number to one of them. Turns a
// paragraph's list and level into a Qt list format.
class TRtfListTable
{
public:
    void beginList();
    void setListId(int id);
    void addLevel(const TRtfListLevel &level);
    void endList();
    void addOverride(int ls, const TRtfListOverride &listOverride);

    bool contains(int ls) const { return m_overrides.contains(ls); }
    // An invalid format (style undefined) when the level shows no number or bullet.
    QTextListFormat format(int ls, int level) const;
    // Paragraphs of overrides of one list count on together; an override
    // that starts the numbering again is a list of its own.
    QString key(int ls) const;

    static QTextListFormat format(const TRtfListLevel &level, int indentLevel);
    static QTextListFormat format(const TRtfOldNumbering &numbering);
    static QTextListFormat::Style bulletStyle(const QString &text);

private:
    struct TList {
        int id = 0;
        QList<TRtfListLevel> levels;
    };
    QHash<int, TList> m_lists;    // by \listid
    QHash<int, TRtfListOverride> m_overrides; // by \ls
    TList m_reading;
};
