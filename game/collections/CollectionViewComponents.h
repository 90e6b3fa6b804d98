// Makes the collections view's components readable from documents.
#pragma once

void RegisterCollectionViewComponents();
