/*
 * Turns the command line into a DisplaySetup, building it in a local copy that reaches *setup
 * after the whole list has passed, so a failed parse leaves the caller's values alone.
 * currentDisplaySetup() repeats the parse from the application's arguments, so it needs the
 * application object to exist.
 */
#include "display_setup.h"

#include "high_dpi.h"

#include <QCoreApplication>

bool parseDisplaySetup(const QStringList &arguments, DisplaySetup *setup, QString *error)
{
    DisplaySetup parsed;
    bool ratioGiven = false;
    for (const QString &argument : arguments) {
        bool ok = true;
        if (argument.startsWith(QLatin1String("--dpi="))) {
            parsed.dpi = argument.mid(6).toInt(&ok);
            ok = ok && parsed.dpi >= 24 && parsed.dpi <= 960;
        } else if (argument.startsWith(QLatin1String("--expect-ratio="))) {
            parsed.expectedRatio = argument.mid(15).toDouble(&ok);
            ok = ok && parsed.expectedRatio > 0;
            ratioGiven = true;
        } else if (argument == QLatin1String("--screen-reader")) {
            parsed.screenReader = true;
        } else if (argument.startsWith(QLatin1String("--setenv="))) {
            const QString assignment = argument.mid(9);
            const int equals = assignment.indexOf(QLatin1Char('='));
            // Above 0, not merely found: "=x" has no name and is refused, while "A=" gives an
            // empty value and "A=b=c" splits into A and "b=c".
            ok = equals > 0;
            if (ok)
                parsed.environment.emplace_back(assignment.left(equals).toLocal8Bit(),
                                                assignment.mid(equals + 1).toLocal8Bit());
        } else {
            continue;
        }
        if (!ok) {
            *error = QStringLiteral("malformed argument: ") + argument;
            return false;
        }
    }
    // Waits for the end of the loop, so --dpi and --expect-ratio work in either order.
    if (!ratioGiven)
        parsed.expectedRatio = drawsAtOne(parsed.dpi / 96.0) ? 1 : parsed.dpi / 96.0;
    *setup = parsed;
    return true;
}

DisplaySetup currentDisplaySetup()
{
    DisplaySetup setup;
    QString error;
    parseDisplaySetup(QCoreApplication::arguments(), &setup, &error); // checked by main
    return setup;
}
