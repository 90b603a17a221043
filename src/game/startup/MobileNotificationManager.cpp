/*
 * Clears what was scheduled before, registers the channel and queues a fresh series of local
 * reminders, each with a randomly drawn title and body. The public push methods only convert
 * minutes, days or hours to seconds; all of them end in Push, which builds the notification and
 * hands it to the platform service. That service is looked up anew on each use, and without one
 * nothing is scheduled.
 */
#include "game/startup/MobileNotificationManager.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/device/ILocalClock.h"
#include "game/toolkit/Services.h"
#include "platform/PlatformServices.h"

namespace {

// Null both when there are no platform services and when they carry no notification service, so
// callers need a single check.
hw::platform::INotificationService* Service() {
    hw::platform::PlatformServices* s = hw::platform::PlatformServices::current();
    return s != nullptr ? s->notifications.get() : nullptr;
}

// Without a local clock the system clock supplies the seconds, and the UTC offset keeps the
// default of LocalDateTime.
hw::LocalDateTime Now() {
    if (Services::localClock != nullptr) return Services::localClock->Now();
    hw::LocalDateTime t;
    t.epochSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    return t;
}

}  // namespace

void MobileNotificationManager::Start() {
    hw::platform::INotificationService* service = Service();
    if (service == nullptr) {
        spdlog::info("notifications: no notification service; no reminders scheduled");
        return;
    }
    // Has to come before the pushes below, since it would wipe the new series as well.
    service->CancelAllNotifications();
    hw::platform::NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = kChannelName;
    channel.description = kChannelDescription;
    channel.importance = hw::platform::NotificationImportance::Default;
    // Registered ahead of the sends because Push addresses its notifications to this same
    // kChannelId.
    service->RegisterNotificationChannel(channel);

    // An empty list would leave nothing to draw from: the series is left out, loudly, rather
    // than sent with made-up texts.
    if (notificationTitles.empty() || notificationMessages.empty()) {
        spdlog::error("{}: MobileNotificationManager.{} is empty; no reminders scheduled",
                      gameObject().name(),
                      notificationTitles.empty() ? "notificationTitles" : "notificationMessages");
    } else {
        hw::Random& random = engine().random();
        for (int minutes : kDelaysMinutes) {
            // The size is passed as the upper bound, so this relies on Range excluding it: four
            // titles give indices 0 to 3.
            const auto& title = notificationTitles[static_cast<size_t>(
                random.Range(0, static_cast<int>(notificationTitles.size())))];
            const auto& body = notificationMessages[static_cast<size_t>(
                random.Range(0, static_cast<int>(notificationMessages.size())))];
            PushNotification_Minutes(title, body, minutes);
        }
    }

    // Reached even when the lists were empty. The lambda captures nothing, so it does not depend
    // on this component staying alive.
    service->onNotificationReceived.Subscribe([](const hw::platform::ReceivedNotification& r) {
        spdlog::info("notification received: id {}, title '{}', body '{}', channel {}", r.id,
                     r.notification.title, r.notification.text, r.channel);
    });
    if (service->GetLastIntentNotification()) spdlog::info("App was opened with notification!");
}

void MobileNotificationManager::PushNotification_Minutes(const std::string& title,
                                                         const std::string& text, int time) {
    Push(title, text, int64_t{time} * 60, 0);
}

void MobileNotificationManager::PushNotification_Day(const std::string& title,
                                                     const std::string& text, int day) {
    // Widened before multiplying, as a 32-bit product would overflow from 24856 days on.
    Push(title, text, int64_t{day} * 86400, 0);
}

void MobileNotificationManager::PushNotification_Span(const std::string& title,
                                                      const std::string& text, int time,
                                                      float timeSpan, NotificationIconType) {
    // Rounding matters because a float such as 0.7 is stored slightly low: times 3600 it gives
    // just under 2520, which truncation would turn into 2519. A span of 0 yields the same repeat
    // value as the one-time pushes.
    Push(title, text, int64_t{time} * 60,
         static_cast<int64_t>(std::llround(static_cast<double>(timeSpan) * 3600)));
}

void MobileNotificationManager::Push(const std::string& title, const std::string& text,
                                     int64_t delaySeconds, int64_t repeatSeconds) {
    hw::platform::INotificationService* service = Service();
    if (service == nullptr) return;
    const hw::LocalDateTime now = Now();
    hw::platform::LocalNotification n;
    n.title = title;
    n.text = text;
    n.smallIcon = "default";
    n.largeIcon = "default";
    n.color[0] = 0;
    n.color[1] = 1;
    n.color[2] = 0;
    n.color[3] = 1;
    // The fire time is an absolute moment, so the offset travels separately and is not added in.
    // With the 720 minute delay this is now plus 43200 seconds.
    n.fireTimeEpochSeconds = now.epochSeconds + delaySeconds;
    n.utcOffsetSeconds = now.utcOffsetSeconds;
    n.repeatIntervalSeconds = repeatSeconds;
    service->SendNotification(n, kChannelId);
}
