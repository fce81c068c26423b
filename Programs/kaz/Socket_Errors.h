#pragma once
// Shows on standard error the socket errors the session finder has reported since the last call.

void Show_Socket_Errors();
