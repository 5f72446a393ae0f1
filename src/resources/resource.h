// Resource ids of the Windows program: the main window's template, its menu and commands, and
// the icons. The numbers are the commands the program's core handles.
#pragma once

#define IDR_MAIN_MENU 101
#define IDI_LARGE 102
#define IDI_SMALL 103
#define IDD_MAIN 104

#define IDC_READ_BUTTON 1101

#define IDM_QUIT 2
#define IDM_SHUFFLE 1001
#define IDM_MOVE 1002
#define IDM_EXPORT 1003
#define IDM_AUTO_READ 1005
#define IDM_RANDOM_READ 1006
#define IDM_VERSION 1007
#define IDM_VOLUME 1008
#define IDM_PITCH 1009
#define IDM_SPEED 1010
#define IDM_CHECK_VOICES 2001
#define IDM_SET_EDITOR 2051
