// Makes the popup manager, the popups and the scene start step readable from documents.
#pragma once

void RegisterGameUiComponents();
