/*
 * Keeps one process-wide services pointer, not owned here; setting it returns the old one for
 * restoring.
 */
#include "framework/GameAppServices.h"

namespace {
CGameAppServices* g_services = nullptr;
} // namespace

CGameAppServices* GetGameAppServices() { return g_services; }

CGameAppServices* SetGameAppServices(CGameAppServices* services)
{
    CGameAppServices* old = g_services;
    g_services = services;
    return old;
}
