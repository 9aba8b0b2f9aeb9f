#pragma once

#include <QTimer>
#include <QWidget>

namespace inklift {

// The small spinning indicator shown while something runs for an unknown time.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int size, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_timer;
    int m_step = 0;
};

}  // namespace inklift
