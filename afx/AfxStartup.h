// What an application asks of the system once at start-up.
#pragma once

#include <winsock2.h>
#include <windows.h>

// Windows Sockets for the process, once (later calls answer the first
// one's result); the data of the start-up when asked for.
BOOL AfxSocketInit(WSADATA* lpwsaData = nullptr);

// OLE on the calling thread, for the controls that windows host (the HTML
// views); kept until the thread ends. FALSE when it cannot be had.
BOOL AfxEnableControlContainer();
