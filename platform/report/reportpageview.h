#pragma once

#include "reportdocument.h"

#include <QWidget>

// One page of a printout on screen, drawn as it prints, at a given scale.
class TReportPageView : public QWidget
{
    Q_OBJECT
public:
    explicit TReportPageView(QWidget *parent = nullptr);

    // The page to show (none shows blank paper) and the paper's size in inches.
    void SetPage(const TReportPage *page, QSizeF paperSize);
    const TReportPage *Page() const { return m_page; }
    // Screen pixels per inch of paper.
    void SetDotsPerInch(double dotsPerInch);
    double DotsPerInch() const { return m_dotsPerInch; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TReportPage *m_page = nullptr;
    QSizeF m_paperSize {8.27, 11.69};
    double m_dotsPerInch = 96.0;
};
