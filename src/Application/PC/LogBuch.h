#pragma once
// Parameter change log and service log book, as far as the start-up opens
// them. Stand in until the data-logging subsystem is
// built.

// Prepares "logbuch/log_para_items.txt" in the application directory.
void LogParaFileInit();
// Sets up the path of the service log book.
void InitLogBuch();
