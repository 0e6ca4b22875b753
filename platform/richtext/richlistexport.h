#pragma once

#include <QString>

#include <memory>

class QTextDocument;

// A document written as HTML or Markdown through Qt's own writers, with
// the lists that count from a number of their own written as numbered lists
// (to Qt they are lists without a style) that start from their number.
namespace RichListExport {

// Such a list opens with <ol start="5">.
QString Html(const QTextDocument &doc);
// Each numbered item carries its own number, "5.", "6.".
QString Markdown(const QTextDocument &doc);

} // namespace RichListExport
