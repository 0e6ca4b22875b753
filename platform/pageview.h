#pragma once

#include <QWidget>

class IPagePreviewSource;

// One page of a printout on screen, drawn as it prints, at a given scale.
class TPageView : public QWidget
{
    Q_OBJECT
public:
    // The source must outlive the view.
    explicit TPageView(const IPagePreviewSource &source, QWidget *parent = nullptr);

    // The page to draw, from 0; a number outside the source's pages shows blank paper.
    void SetPage(int index);
    // The page drawn, or -1 for blank paper.
    int Page() const { return m_page; }
    // Screen pixels per inch of paper.
    void SetDotsPerInch(double dotsPerInch);
    double DotsPerInch() const { return m_dotsPerInch; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const IPagePreviewSource &m_source;
    int m_page = -1;
    double m_dotsPerInch = 96.0;
};
