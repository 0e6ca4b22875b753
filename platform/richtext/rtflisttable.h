#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QTextListFormat>

// One level of an RTF list definition (\listlevel). Start numbers are not
// kept: lists of Qt 6.4 always count from 1.
struct TRtfListLevel {
    int numberFormat = 0; // \levelnfc: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter, 23 bullet, 255 none
    QString levelText;    // \leveltext as read: a length character, then text with level placeholders \'00..\'08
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
    void addOverride(int listId, int ls);

    bool contains(int ls) const { return m_overrides.contains(ls); }
    // An invalid format (style undefined) when the level shows no number or bullet.
    QTextListFormat format(int ls, int level) const;

    static QTextListFormat format(const TRtfListLevel &level, int indentLevel);
    static QTextListFormat format(const TRtfOldNumbering &numbering);
    static QTextListFormat::Style bulletStyle(const QString &text);

private:
    struct TList {
        int id = 0;
        QList<TRtfListLevel> levels;
    };
    QHash<int, TList> m_lists;    // by \listid
    QHash<int, int> m_overrides;  // \ls -> \listid
    TList m_reading;
};
