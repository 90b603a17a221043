#pragma once
// MobileNotificationManager: on its first frame it wipes the reminders of the previous start and
// schedules the series again relative to now: 12 hours, 1, 2, 3 and 5 days. Each reminder's
// title and body are drawn independently from the authored lists (the game's seeded random
// source). It does not consult the notification switch of the settings.
//
// Authored: notificationTitles, notificationMessages (at least one entry each), iconType.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

enum class NotificationIconType : uint8_t { LargeIcon = 0, SmallIcon = 1 };

class MobileNotificationManager : public hw::ComponentT<MobileNotificationManager> {
  public:
    static constexpr const char* kChannelId = "message_channel_id";
    static constexpr const char* kChannelName = "messagechannel name";
    static constexpr const char* kChannelDescription = "Generic notifications";
    /// Minutes after the start at which the reminders fire.
    static constexpr int kDelaysMinutes[] = {720, 1440, 2880, 4320, 7200};

    std::vector<std::string> notificationTitles = {
        "You Have A Gift", "I Miss You", "Many gifts are waiting for you",
        "Continue with the adventures ..."};
    std::vector<std::string> notificationMessages = notificationTitles;
    NotificationIconType iconType = NotificationIconType::LargeIcon;

    void Start() override;

    /// One reminder `time` minutes from now.
    void PushNotification_Minutes(const std::string& title, const std::string& text, int time);
    /// One reminder `day` days from now.
    void PushNotification_Day(const std::string& title, const std::string& text, int day);
    /// From `time` minutes on, repeating every `timeSpan` hours (`iconType` changes nothing).
    void PushNotification_Span(const std::string& title, const std::string& text, int time,
                               float timeSpan, NotificationIconType iconType);

  private:
    void Push(const std::string& title, const std::string& text, int64_t delaySeconds,
              int64_t repeatSeconds);
};
