#pragma once

#include <QString>
#include <stdexcept>

// An error that a user should read: its text is shown as it stands in the
// program's error box.
class EKavroError : public std::runtime_error
{
public:
    explicit EKavroError(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// A statement the database refused, or a file it could not open; the text is the engine's.
class EDatabaseError : public EKavroError
{
public:
    using EKavroError::EKavroError;
};

// A file that could not be created, read or written; the text names the file.
class EFileError : public EKavroError
{
public:
    using EKavroError::EKavroError;
};
