#pragma once

// A progress window without widgets for the jobs under test: it remembers the bar positions and
// texts it was given and how often it was closed.

#include "catalog/job_runner.h"

#include <QStringList>
#include <QVector>

class QuietUi : public ProgressUi {
public:
    void setBarPosition(int percent) override
    {
        bar = percent;
        bars << percent;
    }
    int barPosition() const override { return bar; }
    void setMarquee(bool) override {}
    void setCancelEnabled(bool) override {}
    void setCaption(const QString &) override {}
    QString caption() const override { return {}; }
    void setCaptionHint(const QString &) override {}
    QString captionHint() const override { return {}; }
    void setProgressText(const QString &text) override { texts << text; }
    void finish() override {}
    void closeNow() override { ++closed; }
    QWidget *messageParent() override { return nullptr; }
    int bar = 0;
    QVector<int> bars;
    QStringList texts;
    int closed = 0;
};
