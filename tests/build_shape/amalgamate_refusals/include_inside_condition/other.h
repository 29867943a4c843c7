/*
 * Defines a zero-initialised global, so one program can include it once.
 */
#pragma once
int other;
