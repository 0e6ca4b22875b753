#pragma once

#include <QWidget>

class TRichPages;

// One page of a laid-out document on screen, drawn as it prints, at a given scale.
class TRichPageView : public QWidget
{
    Q_OBJECT
public:
    explicit TRichPageView(const TRichPages &pages, QWidget *parent = nullptr);

    void SetPage(int index);
    int Page() const { return m_page; }
    // Screen pixels per inch of paper.
    void SetDotsPerInch(double dotsPerInch);
    double DotsPerInch() const { return m_dotsPerInch; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TRichPages &m_pages;
    int m_page = 0;
    double m_dotsPerInch = 96.0;
};
