#include "application_style.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

void installApplicationStyle()
{
    if (QStyle *style = QStyleFactory::create(QStringLiteral("fusion")))
        QApplication::setStyle(style); // the application takes ownership
}
