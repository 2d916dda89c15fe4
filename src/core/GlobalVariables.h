// Process-wide values shared by every scene, the shared enumerations and the settings-store keys.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

enum class eGAME_STATE : int {
    InitialDelay = 0,
    StartStation = 1,
    MiddleStation = 2,
    LastStation = 3,
    GamePlay = 4,
    LevelComplete = 5,
    LevelFailed = 6,
    Pause = 7,
    Station = 8,
    Crash = 9,
    Instruction = 10,
    ExitPopUp = 11,
    Share = 12,
    Rate = 13,
    None = 14
};
enum class eCURRENT_SCENE : int { Menu = 0, TrainSelection = 1, LevelSelection = 2, GamePlay = 3 };
enum class e_CAMERA_MODE : int {
    InitialView = 0,
    FreeDoorView = 1,
    FreeHandView = 2,
    DriverView = 3,
    StationView = 4,
    CrashView = 5,
    LevelCompleteView = 6,
    BridgeView_1 = 7,
    TrainFullView = 8,
    FrontView = 9,
    OnPlaceView = 10
};
enum class GAME_STATE : int {
    MAIN_MENU = 0,
    LOADING_PAGE = 1,
    STORE_PAGE = 2,
    SETTINGS_PAGE = 3,
    PLAYER_SELECTION = 4,
    MODE_SELECTION = 5,
    INGAME = 6,
    PAUSE_PAGE = 7,
    LEVEL_FAIL = 8,
    LEVEL_COMPLETE = 9
};
enum class eMOVE_MODE : int { Up = 0, Down = 1, Left = 2, Right = 3 };
enum class eFADE_MODE : int { FadeIn = 0, fadeOut = 1 };
enum class e_INSTRUCTION_STATE : int {
    NoInstruction = 0,
    Accelration = 1,
    Break = 2,
    CameraButton = 3,
    CameraFreeHandMode = 4,
    CameraDriverMode = 5,
    Horn = 6,
    ChangeDirection_Left = 7,
    ChangeDirection_Right = 8,
    Speed = 9,
    XpPoints = 10,
    TimeForLevels = 11,
    SpeedLimit = 12,
    ChangeDirection = 13,
    Signals = 14,
    Reverse = 15
};
enum class e_INSTRUCTION_TRIGGER : int {
    SpeedTrigger = 0,
    ChangeDirectionLeft_Trigger = 1,
    ChangeDirectionRight_Trigger = 2,
    HornTrigger = 3,
    StationStopTrigger = 4,
    AITrainSignalTrigger = 5,
    NoTrigger = 6
};

// Shared vocabulary that no field or branch uses.
enum class SOUND_CLIP : int {
    SD_MENU_BG = 0,
    SD_PLAY_BG = 1,
    SD_BUTTON = 2,
    SD_WATER_MENU = 3,
    SD_COIN = 4,
    SD_BTN_CLICK = 5,
    SD_OBSTACLE = 6,
    SD_BUY = 7,
    SD_BRAKE = 8,
    SD_FAIL = 9,
    SD_PAGE_SWIPE = 10,
    SD_ENGINE = 11,
    SD_WATER_IMPACT = 12,
    SD_WIN = 13,
    SD_LEVEL_FAIL = 14,
    SD_LOADING_PAGE = 15,
    SD_DEACCL = 16,
    SD_ACCL = 17
};
enum class eTRIGGER_STATE : int {
    None = 0,
    SpeedLimiter = 1,
    Horn = 2,
    HornGateClose = 3,
    DirectionChangeEnable = 4,
    StationStop = 5,
    DirectionChangeDisable = 6,
    AITrainStart = 7,
    AICarStart = 8,
    TrainSignalAlert = 9,
    TrainSignalAlertExit = 10,
    LeftTrainStationTrigger = 11,
    RightTrainStationTrigger = 12,
    StaticCameraEntry = 13,
    StaticCameraExit = 14,
    TunnelStaticCameraEntry = 15,
    TunnelStaticCameraExit = 16,
    AICharacterStart = 17,
    MenuCameraChanger = 18
};
enum class e_TRAIN_SIGNAL : int { Red = 0, Green = 1, Yellow = 2 };
enum class eDIRECTION_TO_CHANGE : int { None = 0, Left = 1, Right = 2 };
enum class e_TRAINSELECTIONPAGE_sSTATE : int { Animating = 0, ButtonEnabled = 1 };

// Settings-store keys that are not fields of the holder.
namespace StoreKeys {
inline constexpr const char* PlayerPref = "PlayerPref";
inline constexpr const char* TutorialComplete = "TutorialComplete";
inline constexpr const char* totalCoins = "totalCoins";
inline constexpr const char* bestDistance = "bestDistance";
inline constexpr const char* TRAINS = "TRAINS";
inline constexpr const char* privacy = "privacy";
inline constexpr const char* RateDone = "RateDone";
inline constexpr const char* ShareDone = "ShareDone";
inline constexpr const char* PageCount = "PageCount";
inline constexpr const char* videoCount = "videoCount";
} // namespace StoreKeys

// Every field once: type, name, first value. Declaration, reset and dump are made from this list.
#define BOATGAME_GLOBAL_VARIABLES(X)                                                   \
    X(std::string, sSceneToBeLoaded, "GameUI")                                         \
    X(std::string, sTotalUnlockedLevels, "UnloackedLevelsCount")                       \
    X(int, iCurrentLevel, 1)                                                           \
    X(int, iTotalLevels, 11)                                                           \
    X(int, iTotalTrainsAvalaiable, 8)                                                  \
    X(int, i_CurrentTrainSelected, 0)                                                  \
    X(e_CAMERA_MODE, mCameraMode, e_CAMERA_MODE::FreeHandView)                         \
    X(eGAME_STATE, mGameState, eGAME_STATE::InitialDelay)                              \
    X(eCURRENT_SCENE, mCurrentScene, eCURRENT_SCENE::GamePlay)                         \
    X(int, iMenuEnableIndex, 0)                                                        \
    X(bool, isBackNavigation, true)                                                    \
    X(std::string, isSubscribed, "isSubscribed")                                       \
    /* declared for the shared vocabulary; nothing reads or writes the fields below */ \
    X(e_INSTRUCTION_TRIGGER, mInsTrigger, e_INSTRUCTION_TRIGGER::NoTrigger)            \
    X(e_INSTRUCTION_STATE, mInsState, e_INSTRUCTION_STATE::NoInstruction)              \
    X(e_INSTRUCTION_STATE, mInsSubState, e_INSTRUCTION_STATE::CameraFreeHandMode)      \
    X(std::string, sSoundsString, "CheckForSounds")                                    \
    X(std::string, sTotalTrainsUnlocked, "UnlockedTrainCount")                         \
    X(std::string, sTrainsUnlockedString, "UnlockedTrainString")                       \
    X(std::string, sTotalCoinsAvaliable, "CoinsAvalaibleInGame")                       \
    X(std::string, sTotalScoreInGame, "GameScoreforLeaderboard")                       \
    X(std::string, sTotalStarsGained, "TotalStarsGainedInAllLevels")                   \
    X(std::string, sStarsGainedInEachLevel, "StarsGainedInEachLevel")                  \
    X(std::string, loadScene, "FreeMode-Unlimited")                                    \
    X(std::string, _sRatingString, "DoneWithRating")                                   \
    X(std::string, _sRatingCancel, "CanclRatingForCurrentGame")                        \
    X(int, iVisibleLayer, 0)                                                           \
    X(int, iInvisibleLayer, 31)                                                        \
    X(int, iNextLevelToUnlock, 0)                                                      \
    X(int, i_CurrentTrainOppSelected, 1)                                               \
    X(bool, isEndlessMode, false)                                                      \
    X(int, iRequiredCoinsForLevel6, 10000)                                             \
    X(int, iRequiredCoinsForLevel11, 25000)                                            \
    X(int, iRequiredCoinsForLevel16, 50000)                                            \
    X(int, iRequiredCoinsForLevel21, 100000)                                           \
    X(int, iRequiredCoinsForLevel26, 150000)                                           \
    X(int, iRequiredCoinsForLevel31, 200000)                                           \
    X(int, iRequiredCoinsForLevel36, 250000)                                           \
    X(int, iRequiredCoinsForLevel41, 300000)                                           \
    X(int, iRequiredCoinsForLevel46, 350000)                                           \
    X(int, iRequiredStarsForLevel6, 0)                                                 \
    X(int, iRequiredStarsForLevel11, 23)                                               \
    X(int, iRequiredStarsForLevel16, 33)                                               \
    X(int, iRequiredStarsForLevel21, 42)                                               \
    X(int, iRequiredStarsForLevel26, 52)                                               \
    X(int, iRequiredStarsForLevel31, 65)                                               \
    X(int, iRequiredStarsForLevel36, 73)                                               \
    X(int, iRequiredStarsForLevel41, 82)                                               \
    X(int, iRequiredStarsForLevel46, 92)

struct GlobalVariables {
#define BOATGAME_DECLARE_GLOBAL(inType, inName, inInitial) static inline inType inName = inInitial;
    BOATGAME_GLOBAL_VARIABLES(BOATGAME_DECLARE_GLOBAL)
#undef BOATGAME_DECLARE_GLOBAL

    // Back to the values of a fresh process (tests; an app restart gets them anyway).
    static void ResetToDefaults();
    // Every field by name, for the automation dump (enumerations as their numbers).
    static nlohmann::json ToJson();
};
