#pragma once
// Parameter change log, service log book and the stick's file layer, as far
// as the start-up opens them. Stand in until the data-logging subsystem is
// built.

// Prepares "logbuch/log_para_items.txt" in the application directory.
void LogParaFileInit();
// Sets up the path of the service log book.
void InitLogBuch();
// Creates the file object of the stick file layer.
void USB_PC_Start();
