#include "platform/message_parts.h"

#include <QLatin1String>
#include <QLocale>

QString LangCount(qint64 count)
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(count);
}

QString ReasonInSentence(const QString &reason)
{
    if (reason.endsWith(u'.') && !reason.endsWith(QLatin1String("..")))
        return reason.chopped(1);
    return reason;
}
