// Makes the platform-service managers readable from scene documents.
#pragma once

void RegisterServiceComponents();
