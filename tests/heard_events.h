// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * heard_events.h - what a screen reader would hear: every accessibility
 * event Qt sends while a HeardEvents lives, with Qt's accessibility on.
 *
 * Qt sends accessibility events only while a platform bridge (AT-SPI) has
 * turned its accessibility on; the offscreen platform has no bridge, so a
 * test turns it on as a bridge does, through the platform's accessibility
 * object.  That is Qt's private API, exported by libQt6Gui but without a
 * header in Debian: declared here as Qt 6 has it.  The base class's
 * accessibility() keeps one object for the process and reads nothing of
 * the object it is called on.
 */
#ifndef LUMETRA2_HEARD_EVENTS_H
#define LUMETRA2_HEARD_EVENTS_H

#include <QAccessible>
#include <QGuiApplication>

#include <vector>

class QPlatformAccessibility {
public:
    void setActive(bool active);
};
class QPlatformIntegration {
public:
    QPlatformAccessibility *accessibility() const;
};

inline void setQtAccessibilityActive(bool active)
{
    const QPlatformIntegration *any = reinterpret_cast<const QPlatformIntegration *>(qApp);
    any->accessibility()->setActive(active);
}

class HeardEvents {
public:
    HeardEvents()
    {
        heard_ = this;
        setQtAccessibilityActive(true);
        previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            QAccessibleInterface *part = event->accessibleInterface();
            heard_->events.push_back({event->type(), event->object(), part,
                                      part ? part->text(QAccessible::Name) : QString()});
        });
    }
    ~HeardEvents()
    {
        QAccessible::installUpdateHandler(previous_);
        setQtAccessibilityActive(false);
        heard_ = nullptr;
    }
    int count(QAccessible::Event type, const QObject *object) const
    {
        int n = 0;
        for (const auto &e : events)
            n += e.type == type && e.object == object;
        return n;
    }

    struct Heard {
        QAccessible::Event type;
        QObject *object;
        QAccessibleInterface *interface;  /* whom it is about */
        QString name;                     /* its name when it was sent */
    };
    std::vector<Heard> events;

private:
    static inline HeardEvents *heard_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
};

#endif
