#pragma once

#include <QString>

#include <memory>

class QTextDocument;

// A document written as HTML or Markdown through Qt's own writers, with
// the lists that count from a number of their own written as numbered
// lists (Qt knows them as lists without a style), in HTML from their own
// first number.
namespace RichListExport {

QString Html(const QTextDocument &doc);
QString Markdown(const QTextDocument &doc);

} // namespace RichListExport
