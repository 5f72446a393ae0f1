// Resource ids of the Windows program: the dialog templates, the menu and its commands, the
// controls and the icons. The numbers are those the program's core handles.
#pragma once

#define IDR_MAIN_MENU 101
#define IDI_LARGE 102
#define IDI_SMALL 103
#define IDD_MAIN 104
#define IDD_KIMARIJI 105
#define IDD_AUDIO_CHECK 106
#define IDD_VERSION 107
#define IDD_ADJUSTMENT 108
#define IDD_MOVE 109
#define IDD_EXPORT 110
#define IDD_SET_EDITOR 111

#define IDC_READ_BUTTON 1101

#define IDM_QUIT 2
#define IDM_SHUFFLE 1001
#define IDM_MOVE 1002
#define IDM_EXPORT 1003
#define IDM_KIMARIJI 1004
#define IDM_AUTO_READ 1005
#define IDM_RANDOM_READ 1006
#define IDM_VERSION 1007
#define IDM_VOLUME 1008
#define IDM_PITCH 1009
#define IDM_SPEED 1010
#define IDM_CHECK_VOICES 2001
#define IDM_SET_EDITOR 2051

// Controls of the dialogs, by template.
#define IDC_VERSION_REPORT 1051  // 107
#define IDC_VERSION_LINE 1052
#define IDC_KIMARIJI_TEXT 1151  // 105
#define IDC_KIMARIJI_CLEAR 1152
#define IDC_CHECK_VOICE 1201  // 106
#define IDC_CHECK_INFO 1202
#define IDC_CHECK_RESULT 1203
#define IDC_MOVE_LIST 1301  // 109
#define IDC_EXPORT_FOLDER 1351  // 110
#define IDC_EXPORT_BROWSE 1352
#define IDC_EXPORT_SUBFOLDER 1353
#define IDC_EXPORT_GAMES 1354
#define IDC_EXPORT_PAUSE_BEFORE 1355
#define IDC_EXPORT_PAUSE_AFTER 1356
