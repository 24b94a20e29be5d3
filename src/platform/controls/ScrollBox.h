#pragma once
#include <QScrollArea>

// A scrolling container. Controls are placed freely on content(); the
// scrolled area grows to hold them all. ScrollMode 0 shows no scroll bars,
// any other mode (the windows use 4) shows them where needed.
class ScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollBox(QWidget* parent = nullptr);

    QWidget* content() const { return widget(); }
    int scrollMode() const { return m_mode; }
    void setScrollMode(int mode);
    // Fits the scrolled area to the controls again.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int m_mode = 4;
};
