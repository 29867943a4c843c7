// a comment first
#pragma once
int late;
