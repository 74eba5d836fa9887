/*
 * Defines one numeric resource id, 29010, for a test sound.
 */
#pragma once

#define IDR_TEST_SOUND 29010
